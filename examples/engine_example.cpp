// The engine in one screen: a sprite from a sheet, a label, a button, particles and a layout
// with a looping timeline. Run it as build/engine/engine-example (`--help` lists its flags).
#include "engine/actions/Actions.h"
#include "engine/base/FileUtils.h"
#include "engine/layout/CSLoader.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"

#include <string>

using namespace engine;

class ExampleApp : public Application {
public:
    std::string getTitle() const override { return "Gleamora engine example"; }

    bool applicationDidFinishLaunching() override {
        FileUtils& files = FileUtils::getInstance();
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet_f2.plist");

        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(18, 20, 40, 255)));
        Director::getInstance()->setClearColor(Color4B(18, 20, 40, 255));  // the bars beside a wide window

        // A sprite from the sheet, spinning and bobbing forever.
        Sprite* gem = Sprite::createWithSpriteFrameName("corners_rot.png");
        gem->setPosition(200, 1100);
        gem->setScale(8);
        gem->runAction(RepeatForever::create(Spawn::create(
            RotateBy::create(2, 360),
            Sequence::create(EaseSineInOut::create(MoveBy::create(1, Vec2(0, 60))),
                             EaseSineInOut::create(MoveBy::create(1, Vec2(0, -60))), nullptr),
            nullptr)));
        scene->addChild(gem);

        // A bitmap-font label: the generated title font when it is there, the test font otherwise.
        bool titleFont = !files.fullPathForFilename("Font/title.fnt").empty();
        _label = Label::createWithBMFont(titleFont ? "Font/title.fnt" : "font.fnt", titleFont ? "Tap the button" : "AB",
                                         TextHAlignment::Center);
        _label->setPosition(384, 1250);
        _label->setScale(titleFont ? 1 : 6);
        scene->addChild(_label);

        // A button that counts its clicks in the label.
        ui::Button* button = ui::Button::create("white.png", "red.png");
        button->setScale(8);
        button->setPosition(560, 1100);
        button->addClickEventListener([this, titleFont](Ref*) {
            ++_clicks;
            _label->setString(titleFont ? "Clicks: " + std::to_string(_clicks) : std::string(_clicks % 4 + 1, 'B'));
        });
        scene->addChild(button);

        // Particles from a plist whose texture is embedded in it.
        if (ParticleSystem* sparks = ParticleSystem::create("particle.plist")) {
            sparks->setPosition(384, 300);
            sparks->setScale(2.5f);
            scene->addChild(sparks);
        }

        // A layout file with its timeline looping.
        if (Node* badge = layout::CSLoader::createNode("example.csb")) {
            badge->setPosition(384, 700);
            scene->addChild(badge);
            layout::ActionTimeline* timeline = layout::CSLoader::createTimeline("example.csb");
            badge->runAction(timeline);
            timeline->play("animation0", true);
        }
        Director::getInstance()->runWithScene(scene);
        return true;
    }

private:
    Label* _label = nullptr;
    int _clicks = 0;
};

int main(int argc, char** argv) {
    ExampleApp app;
    // Folders given with --content are searched before these.
    return runDesktop(app, argc, argv, {GLEAMORA_EXAMPLE_CONTENT, GLEAMORA_FIXTURES "/engine", GLEAMORA_GENERATED_CONTENT});
}
