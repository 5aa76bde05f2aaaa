/*
 * Checks how the attribution component starts its client and passes the client's answers on, that
 * the ad calls return without calling back, and that account settings stay out of the analytics
 * file and the log. The attribution tests install a recording client first, build the component
 * while its object is inactive, and then let frames, delays and the static consent call decide
 * when the start happens. The last test uses the game scene with its own clients instead.
 */
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "game/services/APIManager.h"
#include "game/services/AttributionManual.h"
#include "game/services/Services.h"
#include "tests/game/flow/FlowFixture.h"

using namespace game;
using engine::GameObject;

namespace {

// Records what the game asks of the attribution client.
class FakeAttribution : public AttributionClient {
public:
    // Kept outside the client because Services::install takes ownership of the client; the test
    // goes on reading this record, which must outlive it.
    struct Calls {
        int starts = 0;
        bool isDebug = false;
        std::string devKey, appID;
        AttributionListener* listener = nullptr;
        std::vector<std::string> logs;
        int parses = 0;
    };
    explicit FakeAttribution(Calls& c) : calls(c) {}
    void setIsDebug(bool isDebug) override { calls.isDebug = isDebug; }
    void initSDK(const std::string& devKey, const std::string& appID,
                 AttributionListener* listener) override {
        calls.devKey = devKey;
        calls.appID = appID;
        calls.listener = listener;
    }
    void startSDK() override { ++calls.starts; }
    void log(const std::string& method, const std::string& text) override {
        calls.logs.push_back(method + ":" + text);
    }
    std::map<std::string, std::string> parse(const std::string&) override {
        ++calls.parses;
        return {};
    }

private:
    Calls& calls;
};

class AttributionTest : public testsupport::EngineTest {
protected:
    void SetUp() override { Services::install(std::make_unique<FakeAttribution>(calls)); }

    AttributionManual* make(bool getConversionData = true) {
        GameObject* go = GameObject::create("AttributionManual");
        // The object is inactive while its fields are filled, so the component first wakes with
        // the key, the id and the listener choice already set.
        go->setActive(false);
        auto* a = go->addComponent<AttributionManual>();
        a->devKey = "key";
        a->appID = "app";
        a->isDebug = true;
        a->getConversionData = getConversionData;
        go->setActive(true);
        return a;
    }

    FakeAttribution::Calls calls;
};

TEST_F(AttributionTest, TheClientStartsBeforeTheFirstFrameAndALaterConsentStartsNothingMore) {
    AttributionManual* a = make();
    EXPECT_EQ(AttributionManual::current.get(), a);
    EXPECT_EQ(calls.starts, 0);
    rt.frames(1);
    EXPECT_EQ(calls.starts, 1);
    EXPECT_TRUE(a->inited);
    EXPECT_TRUE(calls.isDebug);
    EXPECT_EQ(calls.devKey, "key");
    EXPECT_EQ(calls.appID, "app");
    ASSERT_NE(calls.listener, nullptr);
    AttributionManual::OnGDPRAndEtcComplete(0.f);
    rt.frames(2);
    EXPECT_EQ(calls.starts, 1);

    calls.listener->onConversionDataSuccess(R"({"af_status":"Organic"})");
    calls.listener->onConversionDataFail("timeout");
    calls.listener->onAppOpenAttribution(R"({"link":"x"})");
    calls.listener->onAppOpenAttributionFailure("no link");
    EXPECT_EQ(calls.logs, (std::vector<std::string>{R"(didReceiveConversionData:{"af_status":"Organic"})",
                                                    "didReceiveConversionDataWithError:timeout",
                                                    R"(onAppOpenAttribution:{"link":"x"})",
                                                    "onAppOpenAttributionFailure:no link"}));
    // Two of the four answers carry JSON and are parsed; the two failures carry plain text and are
    // not.
    EXPECT_EQ(calls.parses, 2);

    // The client outlives the scene: answers after the component is gone reach nothing.
    engine::Object::destroyImmediate(a->gameObject());
    // The listener registered with the client must stay callable after its component is destroyed;
    // the log count staying at four shows that it drops the answer.
    calls.listener->onConversionDataSuccess("{}");
    EXPECT_EQ(calls.logs.size(), 4u);
}

TEST_F(AttributionTest, WithoutConversionDataNoListenerIsRegistered) {
    make(false);
    rt.frames(1);
    EXPECT_EQ(calls.starts, 1);
    EXPECT_EQ(calls.listener, nullptr);
}

TEST_F(AttributionTest, AfterConsentTheStartWaitsItsDelayAndARepeatedConsentBringsItForward) {
    // With this static off the component does not start by itself; it waits for the consent call,
    // which turns the static on again.
    AttributionManual::CanBeInitedAutomatic = false;
    AttributionManual* a = make();
    rt.frames(3);
    EXPECT_EQ(calls.starts, 0);
    AttributionManual::OnGDPRAndEtcComplete(1.5f);
    EXPECT_TRUE(AttributionManual::CanBeInitedAutomatic);
    rt.seconds(1.f);
    EXPECT_EQ(calls.starts, 0);
    // One second into the 1.5 s delay, the second consent starts the client at once and its own 5
    // s are ignored. The six seconds below outlast both delays, so a leftover timer would show as
    // a second start.
    AttributionManual::OnGDPRAndEtcComplete(5.f);
    EXPECT_EQ(calls.starts, 1);
    rt.seconds(6.f);
    EXPECT_EQ(calls.starts, 1);

    // Every new component (a reload) starts the client again.
    engine::Object::destroyImmediate(a->gameObject());
    make();
    rt.frames(1);
    EXPECT_EQ(calls.starts, 2);
}

TEST(AdsFacadeTest, NothingIsReadyAndNoCallbackEverComes) {
    testsupport::TestRuntime rt;
    int calls = 0;
    GameObject::create("APIManager")->addComponent<APIManager>();
    rt.frames(2);
    EXPECT_FALSE(APIManager::IsRewardedAdReady());
    EXPECT_FALSE(APIManager::IsInterstitialReady());
    // Both callbacks share one counter, so it stays 0 only if neither of them runs. A caller has
    // to go by the returned false.
    EXPECT_FALSE(APIManager::ShowRewardedAd([&] { ++calls; }, [&] { ++calls; }, "continue_play_rew"));
    EXPECT_FALSE(APIManager::ShowInterstitial("level_win", [&] { ++calls; }));
    APIManager::ShowBanner();
    APIManager::HideBanner(true);
    rt.seconds(1.f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(APIManager::AppliesConsentDialog());
    EXPECT_EQ(APIManager::getLastAdElapsedSec(), 0.f);
    EXPECT_FALSE(APIManager::active());
    EXPECT_FLOAT_EQ(APIManager::LastRewardedAdCallElapsedSec, 1000000.f);
}

// The local clients as the game scene drives them: the account settings never reach a file.
class LocalServicesTest : public flowtest::FlowTest {};

TEST_F(LocalServicesTest, AccountSettingsNeverReachTheAnalyticsFileOrTheLog) {
    loadGame();
    rt.seconds(1.2f);
    AttributionManual::current->onConversionDataSuccess(R"({"af_status":"Organic"})");
    AttributionManual::current->onConversionDataFail("offline");
    AttributionManual::OnGDPRAndEtcComplete(0.f);
    std::vector<std::string> lines = analytics();
    EXPECT_EQ(countLines(R"("type":"start","debug":false,"listener":true)"), 1);
    // These two lines must be the last ones, so the consent call after them wrote nothing. The
    // JSON answer sits in a string field, hence its escaped quotes.
    EXPECT_EQ(
        lines[lines.size() - 2],
        R"({"client":"attribution","type":"log","method":"didReceiveConversionData","text":"{\"af_status\":\"Organic\"}"})");
    EXPECT_EQ(
        lines.back(),
        R"({"client":"attribution","type":"log","method":"didReceiveConversionDataWithError","text":"offline"})");

    // Raw file text is searched rather than parsed lines, so a value would be found in whatever
    // field it stood. The search proves something only while the two strings equal the account
    // settings used by the scene.
    std::ifstream in(analyticsPath());
    std::stringstream all;
    all << in.rdbuf();
    for (const char* secret : {"dev-key-123", "app.id.456"}) {
        EXPECT_EQ(all.str().find(secret), std::string::npos) << secret;
        EXPECT_FALSE(rt.log().contains(secret)) << secret;
    }
}

}  // namespace
