/*
 * Tests the start screen, the settings popup and the consent popup on small hand-built hierarchies
 * that hold just the child names the components look up. The stored marker GDPRSET decides whether
 * the start screen shows its settings button; that button opens the settings, and the settings'
 * privacy button leads on to the consent popup. The switches write to StoredSettings, and the last
 * test restarts the process to see what is read back. The fixture supplies the event system that
 * taps need and records opened addresses in `opened` instead of showing a page.
 */
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Input.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleButton.h"
#include "game/level/GameController.h"
#include "game/services/GameSounds.h"
#include "game/services/VibrationController.h"
#include "game/ui/GDPRPopUp.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/StartScreen.h"
#include "tests/game/ui/ScreensFixtures.h"

using namespace engine;
using game::GameSounds;
using game::GDPRPopUp;
using game::SettingsPopup;
using game::StartScreen;
using game::VibrationController;
using screenstest::button;
using screenstest::panel;

namespace {

// Makes a 200 x 80 switch placed from the parent's lower-left corner, so one at (100, 900) covers
// x 100 to 300 and y 900 to 980. The Image gives taps something to hit, while the On and Off
// children are bare panels without a graphic and cannot take the tap themselves.
ToggleButton* toggle(const std::string& name, GameObject* parent, float x, float y) {
    auto* rect = uitest::makeElement(name, parent->transform(), {0, 0}, {0, 0}, {0, 0}, {x, y}, {200, 80});
    rect->gameObject()->addComponent<Image>();
    auto* t = rect->gameObject()->addComponent<ToggleButton>();
    t->onObject = panel("On", rect->gameObject());
    t->offObject = panel("Off", rect->gameObject());
    return t;
}

class StartSettingsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        screenstest::makeEventSystem();
        Browser::setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The launcher captures the fixture's `this`, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { Browser::setLauncher({}); }

    // The children come first and StartScreen is added last, so its look-ups by name find them.
    // The title covers the whole canvas, so its raycast target is turned off to keep it from
    // taking the button's taps.
    StartScreen* buildStartScreen() {
        GameObject* go = uitest::makeCanvas("StartScreen", 1)->gameObject();
        panel("Title", go)->addComponent<Text>()->setRaycastTarget(false);
        button("SettingsBtn", go, 800, 1700);
        return go->addComponent<StartScreen>();
    }

    // Builds the popup with `isVibrateActive` deciding whether the old vibrate button is on in the
    // scene, which changes whether the popup adopts it. The caller gets the popup after it has
    // woken, by which time it has made itself `current` and hidden its object.
    SettingsPopup* buildSettings(bool isVibrateActive = true) {
        GameObject* go = uitest::makeCanvas("Settings", 5)->gameObject();
        // Kept off while the hierarchy is assembled and turned on at the end, so the popup wakes
        // with its children and their states in place.
        go->setActive(false);
        panel("IOS_CONT", go);
        GameObject* android = panel("Android_CONT", go);
        button("CloseBtn", android, 800, 1400);
        GameObject* buttons = panel("Buttons", android);
        button("PrivacyPolicyBtn", buttons, 400, 400);
        Button* vibrate = button("VibrateBtn", buttons, 400, 1100);
        // Both state pictures start off, so one that is found on later must have been switched on
        // by the popup.
        panel("EnabledState", vibrate->gameObject())->setActive(false);
        panel("DisabledState", vibrate->gameObject())->setActive(false);
        vibrate->gameObject()->setActive(isVibrateActive);
        button("SoundBtn", buttons, 400, 900);
        button("AmbienceBtn", buttons, 400, 700);
        toggle("SoundSwitch", buttons, 100, 900);
        toggle("AmbienceSwitch", buttons, 100, 700);
        // Shares its row with VibrateBtn without overlapping it: the switch spans x 100 to 300 and
        // the button 400 to 600.
        toggle("HapticSwitch", buttons, 100, 1100);
        auto* s = go->addComponent<SettingsPopup>();
        go->setActive(true);
        return s;
    }

    // Uses sorting order 6, above the settings' 5, so its buttons get the taps while the two
    // popups overlap. It is assembled switched off for the same reason as the settings.
    GDPRPopUp* buildConsent() {
        GameObject* go = uitest::makeCanvas("Consent", 6)->gameObject();
        go->setActive(false);
        button("TermsOfServiceBtn", go, 100, 300);
        button("PrivacyPolicyBtn", go, 400, 300);
        button("AcceptBtn", go, 700, 300);
        auto* p = go->addComponent<GDPRPopUp>();
        go->setActive(true);
        return p;
    }

    // Follows a path such as "Android_CONT/Buttons/VibrateBtn" one name at a time, starting below
    // the component. A name that isn't found ends the walk and gives null; an empty path gives the
    // component's own object.
    static GameObject* child(Component* c, const char* path) {
        Transform* t = c->transform();
        std::string rest = path;
        while (t && !rest.empty()) {
            size_t at = rest.find('/');
            t = t->find(rest.substr(0, at));
            // Without a slash left, `at` is npos: the substr above has already taken the whole
            // remainder, and clearing `rest` ends the loop.
            rest = at == std::string::npos ? "" : rest.substr(at + 1);
        }
        return t ? t->gameObject() : nullptr;
    }

    std::vector<std::string> opened;
};

TEST_F(StartSettingsTest, SettingsButtonShowsOnlyWhileTheConsentMarkerIsOk) {
    StartScreen* start = buildStartScreen();
    rt.frames(1);
    ASSERT_TRUE(start->settingsBtn);
    GameObject* btn = start->settingsBtn->gameObject();
    EXPECT_FALSE(btn->activeSelf());
    // The comparison is exact: neither lower-case "ok" nor the number 1 under the same key counts
    // as consent.
    StoredSettings::setString("GDPRSET", "ok");
    rt.frames(1);
    EXPECT_FALSE(btn->activeSelf());
    StoredSettings::setInt("GDPRSET", 1);
    rt.frames(1);
    EXPECT_FALSE(btn->activeSelf());
    StoredSettings::setString("GDPRSET", "OK");
    rt.frames(1);
    EXPECT_TRUE(btn->activeSelf());
    // Deleting the marker must hide the button again, which shows that the start screen keeps
    // checking it as frames run rather than once at start.
    StoredSettings::deleteKey("GDPRSET");
    rt.frames(1);
    EXPECT_FALSE(btn->activeSelf());
}

TEST_F(StartSettingsTest, StartScreenGoesOnceTheLevelStartedAndTheCoverIsGone) {
    StartScreen* start = buildStartScreen();
    game::GameStartLoadingOverlay::IsActive = true;
    game::GameController::GameStarted = true;
    // Two frames with the level already started show that the cover alone holds the start screen
    // in place. Both conditions must be met before it goes.
    rt.frames(2);
    EXPECT_TRUE(start->gameObject()->activeSelf());
    game::GameStartLoadingOverlay::IsActive = false;
    rt.frames(1);
    EXPECT_FALSE(start->gameObject()->activeSelf());
}

TEST_F(StartSettingsTest, UiClicksAreTheStartScreensElementsNotItsOwnRectangle) {
    StartScreen* start = buildStartScreen();
    StoredSettings::setString("GDPRSET", "OK");
    rt.frames(2);
    // The title, the button and the button's label.
    EXPECT_EQ(start->mouseHitRectTransforms.size(), 3u);
    Input::injectPointerMove(screenstest::centerOf(start->settingsBtn.get()));
    rt.frames(1);
    EXPECT_TRUE(start->isUIClick());
    // The title's rectangle fills the canvas, so while it is shown any pointer position counts as
    // a UI click. With it hidden, (100, 100) lies inside the start screen's own rectangle but
    // outside the button, which spans x 800 to 1000 and y 1700 to 1800.
    start->transform()->find("Title")->gameObject()->setActive(false);
    Input::injectPointerMove({100, 100});
    rt.frames(1);
    EXPECT_FALSE(start->isUIClick());
}

TEST_F(StartSettingsTest, SettingsOpenWithTheVibrationSwitchAndReopenAfterClosingWithoutASecondSetUp) {
    StartScreen* start = buildStartScreen();
    SettingsPopup* settings = buildSettings();
    EXPECT_EQ(SettingsPopup::current.get(), settings);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    StoredSettings::setString("GDPRSET", "OK");
    // The gear appears after the start screen has read the marker in a frame, so it can't be
    // tapped immediately after the marker is stored.
    rt.frames(2);

    screenstest::tap(rt, start->settingsBtn.get());
    ASSERT_TRUE(SettingsPopup::IsActive());
    EXPECT_TRUE(settings->inited);
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(child(settings, "IOS_CONT")->activeSelf());
    for (const char* hidden : {"VibrateBtn", "SoundBtn", "AmbienceBtn"})
        EXPECT_FALSE(child(settings, ("Android_CONT/Buttons/" + std::string(hidden)).c_str())->activeSelf());
    // Set up while shown: the vibrate button showed the setting before it was hidden.
    EXPECT_TRUE(child(settings, "Android_CONT/Buttons/VibrateBtn/EnabledState")->activeSelf());
    EXPECT_FALSE(child(settings, "Android_CONT/Buttons/VibrateBtn/DisabledState")->activeSelf());
    ASSERT_TRUE(settings->hapticToggleBtn);
    EXPECT_TRUE(settings->hapticToggleBtn->isOn());
    auto* group = settings->gameObject()->getComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    rt.seconds(0.4f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    screenstest::tap(rt, settings->hapticToggleBtn.get());
    EXPECT_FALSE(VibrationController::VibrationOn());
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(StoredSettings::getInt("VibrationOn", -1), 0);
    EXPECT_FALSE(settings->hapticToggleBtn->isOn());

    screenstest::tap(rt, settings->closeBtn.get());
    // The button is disabled and isClosing set at once, while the window is still fading out, so a
    // second tap can't start a second close.
    EXPECT_FALSE(settings->closeBtn->enabled());
    EXPECT_TRUE(settings->isClosing);
    rt.seconds(0.4f);
    EXPECT_FALSE(SettingsPopup::IsActive());
    EXPECT_FALSE(settings->isClosing);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    // The opacity is back at 1 although the window is hidden, so a later opening without a fade
    // would not show a transparent window.
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    // A second set-up would hide this again.
    child(settings, "IOS_CONT")->setActive(true);
    screenstest::tap(rt, start->settingsBtn.get());
    ASSERT_TRUE(SettingsPopup::IsActive());
    EXPECT_TRUE(child(settings, "IOS_CONT")->activeSelf());
    EXPECT_FALSE(settings->hapticToggleBtn->isOn());
    rt.seconds(0.4f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    // Closing had disabled this button, so reopening must enable it again or the window could not
    // be closed a second time.
    EXPECT_TRUE(settings->closeBtn->enabled());
    screenstest::tap(rt, settings->closeBtn.get());
    rt.seconds(0.4f);
    EXPECT_FALSE(SettingsPopup::IsActive());
}

TEST_F(StartSettingsTest, AVibrateButtonOffInTheSceneIsNeverTouched) {
    SettingsPopup* settings = buildSettings(false);
    // Set before the popup opens, since opening is when the haptic switch takes over the stored
    // value.
    VibrationController::setVibrationOn(false);
    SettingsPopup::Activate(false, nullptr);
    // A button that is off in the scene is not adopted, so neither of its state pictures is
    // switched on even though vibration is off. The haptic switch still follows the setting.
    EXPECT_FALSE(settings->vibrateBtn);
    EXPECT_FALSE(child(settings, "Android_CONT/Buttons/VibrateBtn/EnabledState")->activeSelf());
    EXPECT_FALSE(child(settings, "Android_CONT/Buttons/VibrateBtn/DisabledState")->activeSelf());
    EXPECT_FALSE(settings->hapticToggleBtn->isOn());
}

TEST_F(StartSettingsTest, PrivacyLeadsToTheConsentPopupWhichOpensThePolicyAndWritesNothing) {
    SettingsPopup* settings = buildSettings();
    GDPRPopUp* consent = buildConsent();
    EXPECT_FALSE(consent->gameObject()->activeSelf());
    // Counts calls of the close handler, to show that it runs once when the settings have closed
    // through the privacy button.
    int closed = 0;
    SettingsPopup::Activate(true, [&] { ++closed; });
    rt.seconds(0.4f);

    screenstest::tap(rt, settings->privacyAndPolicyBtn.get());
    // The consent popup is active at once while the settings are still fading out. The privacy
    // button is disabled for that time, so it can't be triggered twice.
    EXPECT_TRUE(GDPRPopUp::IsActive());
    EXPECT_TRUE(consent->gameObject()->activeSelf());
    EXPECT_FALSE(settings->privacyAndPolicyBtn->enabled());
    rt.seconds(0.4f);
    EXPECT_FALSE(SettingsPopup::IsActive());
    EXPECT_EQ(closed, 1);

    screenstest::tap(rt, child(consent, "TermsOfServiceBtn")->getComponent<Button>());
    screenstest::tap(rt, child(consent, "PrivacyPolicyBtn")->getComponent<Button>());
    // Both links are expected to lead to the same address here, in the order in which they were
    // tapped.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.com/privacy", "https://example.com/privacy"}));

    // Saves whatever was pending, so that the check for unsaved changes further down speaks about
    // the accept tap alone. When opened from the settings, accepting must not write the consent
    // marker or anything else.
    ASSERT_TRUE(StoredSettings::save());
    screenstest::tap(rt, consent->acceptBtn.get());
    EXPECT_FALSE(consent->acceptBtn->enabled());
    rt.seconds(0.4f);
    EXPECT_FALSE(GDPRPopUp::IsActive());
    EXPECT_FALSE(consent->gameObject()->activeSelf());
    EXPECT_FALSE(StoredSettings::hasUnsavedChanges());

    // It opens again with a working accept button.
    GDPRPopUp::Activate(false, nullptr);
    // The accept tap had disabled the button; opening the popup has to enable it again, otherwise
    // the player would be stuck in it.
    EXPECT_TRUE(consent->acceptBtn->enabled());
    GDPRPopUp::Close(false);
    EXPECT_FALSE(GDPRPopUp::IsActive());
}

TEST_F(StartSettingsTest, SoundAmbienceAndVibrationSwitchesAreStoredAndSurviveARestart) {
    engine::Audio::start({});
    GameSounds::LoadSwitches();
    SettingsPopup* settings = buildSettings();
    SettingsPopup::Activate(false, nullptr);
    ASSERT_TRUE(settings->soundsToggleBtn && settings->ambienceToggleBtn);
    EXPECT_TRUE(settings->soundsToggleBtn->isOn());
    EXPECT_TRUE(settings->ambienceToggleBtn->isOn());

    screenstest::tap(rt, settings->soundsToggleBtn.get());
    screenstest::tap(rt, settings->ambienceToggleBtn.get());
    screenstest::tap(rt, settings->hapticToggleBtn.get());
    EXPECT_FALSE(GameSounds::SoundOn());
    EXPECT_FALSE(GameSounds::AmbienceOn());
    // The switch must reach the audio groups as well as the stored value; checking just the game's
    // own flag would miss a group that went on playing.
    EXPECT_FALSE(engine::Audio::isGroupOn(engine::SoundGroup::Effects));
    EXPECT_FALSE(engine::Audio::isGroupOn(engine::SoundGroup::Ambience));
    EXPECT_EQ(StoredSettings::getInt(GameSounds::kSoundOnKey, -1), 0);
    EXPECT_EQ(StoredSettings::getInt(GameSounds::kAmbienceOnKey, -1), 0);

    // The old scene and the process state are gone after this, so audio, the event system and the
    // popup are set up again and `settings` is reassigned. Switches that are still off afterwards
    // must have come from the stored values.
    rt.restartProcess(true);
    engine::Audio::start({});
    GameSounds::LoadSwitches();
    EXPECT_FALSE(GameSounds::SoundOn());
    EXPECT_FALSE(GameSounds::AmbienceOn());
    EXPECT_FALSE(VibrationController::VibrationOn());
    EXPECT_FALSE(engine::Audio::isGroupOn(engine::SoundGroup::Effects));
    EXPECT_FALSE(engine::Audio::isGroupOn(engine::SoundGroup::Ambience));
    screenstest::makeEventSystem();
    settings = buildSettings();
    SettingsPopup::Activate(false, nullptr);
    EXPECT_FALSE(settings->soundsToggleBtn->isOn());
    EXPECT_FALSE(settings->ambienceToggleBtn->isOn());
    EXPECT_FALSE(settings->hapticToggleBtn->isOn());

    // Switched back on in the open window; a value that is no switch reads as on.
    screenstest::tap(rt, settings->soundsToggleBtn.get());
    EXPECT_TRUE(engine::Audio::isGroupOn(engine::SoundGroup::Effects));
    // Switch values are 0 or 1, so 7 and -3 are both unusable and must fall back to on.
    StoredSettings::setInt(GameSounds::kAmbienceOnKey, 7);
    StoredSettings::setInt("VibrationOn", -3);
    rt.restartProcess(true);
    GameSounds::LoadSwitches();
    // Sound is on because the tap stored it that way, while ambience and vibration are on because
    // of the fallback. The log line names the key and the bad value.
    EXPECT_TRUE(GameSounds::SoundOn());
    EXPECT_TRUE(GameSounds::AmbienceOn());
    EXPECT_TRUE(VibrationController::VibrationOn());
    EXPECT_TRUE(rt.log().contains("settings: key 'AmbienceOn' holds 7"));
}

}  // namespace
