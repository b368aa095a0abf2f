#pragma once
// The UI manager: holds the game model and ignores every event.
#include <memory>

#include "framework/ui/base_ui_manager.h"
#include "game/game_model.h"

namespace vesk::game {

class UIManager : public framework::ui::BaseUIManager {
 public:
  std::string_view TypeName() const override { return "UIManager"; }
  void Receive(const framework::core::BaseEventArgs* e) override;

  // Stores the model; a later call replaces it.
  void InjectModel(std::shared_ptr<GameModel> gameModel) { _gameModel = std::move(gameModel); }
  const std::shared_ptr<GameModel>& Model() const { return _gameModel; }

 private:
  std::shared_ptr<GameModel> _gameModel;
};

}  // namespace vesk::game
