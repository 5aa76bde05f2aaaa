// InformWindow: a one-shot information banner shown by id: pops in, holds, squashes out.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class InformWindow : public engine::Cloneable<InformWindow> {
public:
    std::string activationID;
    // Set by the first show; a banner plays once per lifetime.
    bool isShowing = false;

    // The registered banners and their ids, entry i of one belonging to entry i of the other.
    static inline std::vector<engine::Ref<InformWindow>> currentInformWindows;
    static inline std::vector<std::string> currentInformIDs;

    // Shows the banner registered under the id; unknown ids are ignored.
    static void ShowInformByID(const std::string& activationID);
    virtual void show();

protected:
    void awake() override;
    void onDestroy() override;

private:
    bool registered = false;
};

}  // namespace game
