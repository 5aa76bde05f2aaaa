// ABTest: assigns every install once to a variant, reports it in the analytics build text,
// and erases the stored data when the A/B test version changed since the last run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

struct ABTestSetting {
    bool placeholder = false;
};

class ABTest : public engine::Cloneable<ABTest> {
public:
    std::string ABTestVersion = "1.0.0";
    std::string baseAnalyticsVersion = "8.8";
    std::vector<ABTestSetting> ABTestSettings;
    int curABTestID() const { return abTestId; }

    static inline bool isFirstRun{true};
    static inline engine::Ref<ABTest> instance;

    static bool active();
    // The variant's setting; none when the stored index is beyond the list.
    static const ABTestSetting* curABTestSetting();
    // "" without a living instance.
    static std::string GetTrackingVersion();
    void nextABTest();
    void clearABTest();

protected:
    void awake() override;

private:
    void setupVariant();
    // The build text the analytics get: the base version and the variant number from 1.
    std::string trackingVersion() const;
    int abTestId = 0;
};

}  // namespace game
