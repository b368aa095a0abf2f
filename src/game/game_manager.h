#pragma once
// The game manager: holds the game model and passes scene-started events down its tree.
#include <memory>

#include "framework/game/base_game_manager.h"
#include "game/game_model.h"

namespace vesk::game {

class GameManager : public framework::game::BaseGameManager {
 public:
  std::string_view TypeName() const override { return "GameManager"; }
  // A scene-started event (or one derived from it) goes to BroadcastDownward; others are ignored.
  void Receive(const framework::core::BaseEventArgs* e) override;

  // Stores the model; a later call replaces it.
  void InjectModel(std::shared_ptr<GameModel> gameModel) { _gameModel = std::move(gameModel); }
  const std::shared_ptr<GameModel>& Model() const { return _gameModel; }

 protected:
  // Nothing to set up at creation.
  void OnCreated() override {}

 private:
  std::shared_ptr<GameModel> _gameModel;
};

}  // namespace vesk::game
