// Opens a web page in the desktop's browser: xdg-open started directly (no shell), not waited for.
#pragma once

#include <string>

/// Starts `xdg-open URL` and returns at once; false (with the reason in `why`) when it could not
/// be started or there is no display for a browser to show on. Children that have ended are
/// reaped at the next call.
bool openInBrowser(const std::string& url, std::string* why);
