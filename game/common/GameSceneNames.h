// GameSceneNames: the names by which the game scene's behaviours find their objects. The scene
// builders name the objects with these and the behaviours look them up with them; a saved
// scene or another builder must use the same texts.
#pragma once

namespace game {

struct GameSceneNames {
    // Deal table (CardsMode): the deck pile and the centre of the deals.
    static constexpr const char* kDeckPos = "DeckPos";
    static constexpr const char* kDealPos = "DealPos";
    // A card player's side of the table.
    static constexpr const char* kCardsPos = "CardsPos";
    static constexpr const char* kNumberTF = "NumberTF";
    static constexpr const char* kMoveIndicator = "MoveIndicator";
    static constexpr const char* kLineHighlighter = "LineHighlighter";
    // Root: the view the human player picks from.
    static constexpr const char* kPlayerMoveCamera = "PlayerMoveCamera";

    // A card's faces. The hidden look ("?" cards) lives under "ExtraMovesCardSet" and the
    // extra-moves look under "UnknownCardSet": the card reads them crosswise.
    static constexpr const char* kGoodCardFace = "GoodCardSet";
    static constexpr const char* kBadCardFace = "BadCardSet";
    static constexpr const char* kStealCardFace = "StealCardSet";
    static constexpr const char* kHiddenCardFace = "ExtraMovesCardSet";
    static constexpr const char* kExtraMovesCardFace = "UnknownCardSet";
    // Each face's free and blocked looks, each with its label.
    static constexpr const char* kFreeLook = "Normal";
    static constexpr const char* kBlockedLook = "Blocked";
    static constexpr const char* kCardText = "CardText";

    // Coin flip: the 3D coin under the draw, the rest under its overlay.
    static constexpr const char* kFlipCoin3D = "FlipCoin3D";
    static constexpr const char* kCoin = "Coin";
    // The slot the flat coin sits in, and the "?" mark on it.
    static constexpr const char* kCoinSlot = "CoinSlot";
    static constexpr const char* kCoinSlotMark = "Mark";
    static constexpr const char* kHeads = "Heads";
    static constexpr const char* kTails = "Tails";
    static constexpr const char* kWinInform = "WinInform";
    static constexpr const char* kLoseInform = "LoseInform";
    static constexpr const char* kHeadsBtn = "HeadsBtn";
    static constexpr const char* kTailsBtn = "TailsBtn";
    // The duel hints' moving hand.
    static constexpr const char* kPointer = "Pointer";

    // Fight: the root that marks the fight view, and the win effect under the fight mode.
    static constexpr const char* kFightCamera = "FightCamera";
    static constexpr const char* kWinVFX = "WinVFX";
    // Root: the haze the themes recolour.
    static constexpr const char* kVerticalFog = "VerticalFog";

    // HUD.
    static constexpr const char* kMoneyField = "MoneyFiled";
    static constexpr const char* kMoneyTF = "MoneyTF";
    static constexpr const char* kMoneyIcon = "MoneyIcon";
    static constexpr const char* kKeysField = "KeysField";
    static constexpr const char* kKeysTF = "KeysTF";
    static constexpr const char* kIngameRestartBtn = "IngameRestartBtn";
    static constexpr const char* kHomeBtn = "HomeBtn";
    static constexpr const char* kLevelTF = "LevelTF";
    // Win and fail windows.
    static constexpr const char* kRestartBtn = "RestartBtn";
    // Revive popup: the first direct children whose names start with these.
    static constexpr const char* kReviveBtnPrefix = "ExtraBlocksBtn";
    static constexpr const char* kNoThanksBtnPrefix = "NoThanksBtn";
    // Start screen, consent and settings popups.
    static constexpr const char* kSettingsBtn = "SettingsBtn";
    static constexpr const char* kAcceptBtn = "AcceptBtn";
    static constexpr const char* kPrivacyPolicyBtn = "PrivacyPolicyBtn";
    static constexpr const char* kIosContainer = "IOS_CONT";
    static constexpr const char* kAndroidContainer = "Android_CONT";
    static constexpr const char* kButtons = "Buttons";
    static constexpr const char* kCloseBtn = "CloseBtn";
    static constexpr const char* kVibrateBtn = "VibrateBtn";
    static constexpr const char* kSoundBtn = "SoundBtn";
    static constexpr const char* kAmbienceBtn = "AmbienceBtn";
    static constexpr const char* kSoundSwitch = "SoundSwitch";
    static constexpr const char* kAmbienceSwitch = "AmbienceSwitch";
    static constexpr const char* kHapticSwitch = "HapticSwitch";
};

}  // namespace game
