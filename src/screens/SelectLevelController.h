#pragma once

// The level selection's controller: shows one world at a time (its name, the
// stars that open it, a lock panel over a world not yet open) with a grid of
// level buttons, pages between the worlds and starts the chosen level.

#include <nlohmann/json.hpp>

#include "ui/BaseController.h"

namespace platform {
class Node;
class Text;
}  // namespace platform

class SelectLevelController : public BaseController {
public:
    SelectLevelController();

    platform::Text* worldName = nullptr;
    platform::Text* collectTxt = nullptr;
    platform::Text* totalStarTxt = nullptr;
    platform::Node* lockedContent = nullptr;
    int currWorld = 1;
    platform::Node* levelContent = nullptr;
    platform::Node* levelButtonTemplate = nullptr;
    // Optional: "第 N 世界" above the world's name.
    platform::Text* worldNumberTxt = nullptr;

    void Awake() override;
    void Start() override;

    void UpdateInfor();
    void UpdateTotalStar();
    void OnNextWorld();
    void OnPrevWorld();
    void OnPlayClick();
    void OnShopClick();

    // The page as the automation driver sees it ("levelSelect").
    nlohmann::json Inspect() const;

private:
    void ClearLevelContent();

    platform::Node* discarded_ = nullptr;  // inactive holder of the last page's buttons until they are destroyed
};
