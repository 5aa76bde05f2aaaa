// InformWindow: a one-shot information banner shown by id.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class InformWindow : public engine::Cloneable<InformWindow> {
public:
    std::string activationID;
    bool isShowing = false;

    static inline std::vector<engine::Ref<InformWindow>> currentInformWindows;
    static inline std::vector<std::string> currentInformIDs;

    static void ShowInformByID(const std::string& activationID);
    virtual void show();

protected:
    void awake() override;
    void onDestroy() override;

private:
    bool registered = false;
};

}  // namespace game
