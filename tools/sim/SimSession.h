// The headless driver under the name the level checker and the bot's policies know it by.
#pragma once

#include "game/drive/HeadlessDriver.h"

using SimSession = HeadlessDriver;
