/*
 * Checks that vibration requests reach the device only while the switch is on, and that the switch
 * survives a restart through the stored settings. A recording device is installed before each test
 * and appends each rumble to a list owned by the fixture, which the tests then count and compare.
 * The switch is static state, set through the controller; after a restart it follows the stored
 * value only once that value has been loaded.
 */
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/StoredSettings.h"
#include "game/services/LocalClients.h"
#include "game/services/VibrationController.h"
#include "tests/support/TestRuntime.h"

using game::HapticKind;
using game::VibrationController;

namespace {

struct Rumble {
    float strength;
    int milliseconds;
};

class RecordingDevice : public engine::HapticDevice {
public:
    // The list is borrowed, not owned, so it must outlive the device.
    explicit RecordingDevice(std::vector<Rumble>* out) : log(out) {}
    void rumble(float strength, int milliseconds) override { log->push_back({strength, milliseconds}); }

private:
    std::vector<Rumble>* log;
};

class HapticsTest : public testsupport::EngineTest {
protected:
    void SetUp() override { engine::Haptics::setDevice(std::make_unique<RecordingDevice>(&rumbles)); }
    // The device is held outside the fixture, so it is dropped here, before the list it points to
    // is destroyed.
    void TearDown() override { engine::Haptics::setDevice(nullptr); }

    std::vector<Rumble> rumbles;
};

TEST_F(HapticsTest, EveryKindRumblesTheDeviceWhileOnAndNothingWhileOff) {
    using Op = void (*)();
    // The first three must stay in the order light, medium, heavy: the strength comparisons below
    // use indexes 0 to 2.
    const std::vector<Op> ops = {VibrationController::Light,    VibrationController::Medium,
                                 VibrationController::Heavy,    VibrationController::Success,
                                 VibrationController::Warning,  VibrationController::Failure,
                                 VibrationController::Selection};
    ASSERT_TRUE(VibrationController::VibrationOn());
    for (Op op : ops) op();
    ASSERT_EQ(rumbles.size(), ops.size());
    for (const Rumble& r : rumbles) {
        EXPECT_GT(r.strength, 0.f);
        EXPECT_LE(r.strength, 1.f);
        EXPECT_GT(r.milliseconds, 0);
    }
    // Heavier impacts are stronger.
    EXPECT_LT(rumbles[0].strength, rumbles[1].strength);
    EXPECT_LT(rumbles[1].strength, rumbles[2].strength);

    VibrationController::setVibrationOn(false);
    for (Op op : ops) op();
    // Still one entry per kind, so the second round added nothing.
    EXPECT_EQ(rumbles.size(), ops.size());

    // Without a device the requests go nowhere.
    VibrationController::setVibrationOn(true);
    // This destroys the recorder, but the list belongs to the fixture and can still be read.
    engine::Haptics::setDevice(nullptr);
    VibrationController::Heavy();
    EXPECT_EQ(rumbles.size(), ops.size());
}

TEST_F(HapticsTest, TheSwitchWritesTheStoredValueWithoutFlushingAndIsReadBackAtStart) {
    VibrationController::setVibrationOn(false);
    EXPECT_FALSE(VibrationController::VibrationOn());
    // The default of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(engine::StoredSettings::getInt("VibrationOn", -1), 0);
    EXPECT_TRUE(engine::StoredSettings::hasUnsavedChanges());

    // The plug-in's flag starts on in every process until the start-up reads the stored 0.
    rt.restartProcess(true);
    EXPECT_TRUE(VibrationController::VibrationOn());
    VibrationController::LoadStored();
    EXPECT_FALSE(VibrationController::VibrationOn());
    EXPECT_EQ(engine::StoredSettings::getInt("VibrationOn", -1), 0);

    VibrationController::setVibrationOn(true);
    EXPECT_EQ(engine::StoredSettings::getInt("VibrationOn", -1), 1);
}

TEST_F(HapticsTest, APlacedControllerRemovesItsObject) {
    engine::Ref<engine::GameObject> go = engine::GameObject::create("Vibration");
    go->addComponent<VibrationController>();
    rt.frames(1);
    // A Ref tests false once its object is destroyed, so this shows that the whole object went,
    // not just the component.
    EXPECT_FALSE(go);
}

}  // namespace
