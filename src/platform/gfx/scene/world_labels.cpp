#include "gfx/scene/world_labels.h"

#include "engine/scene_object.h"
#include "gfx/scene/text_styles.h"

namespace gfx {
namespace {

// A dark edge a tenth of the line height: world labels float over the shaft and the pile.
constexpr Color kWorldOutline{0.05f, 0.04f, 0.10f, 0.85f};
constexpr float kWorldOutlineWidth = 0.09f;

}  // namespace

void CollectWorldLabel(const engine::TextLabel& label, std::vector<LabelDesc>& out) {
  if (label.text.empty() || !label.Enabled()) return;
  const engine::Canvas* canvas = engine::CanvasOf(label.object());
  if (!canvas || canvas->mode != engine::Canvas::Mode::WorldSpace) return;
  const engine::Transform& transform = label.transform();
  LabelDesc& desc = out.emplace_back();
  desc.text = label.text;
  desc.position = transform.Position();
  desc.style = StyleOf(label, label.fontSize * canvas->worldUnitsPerPixel, kWorldOutline, kWorldOutlineWidth);
  desc.faceCamera = true;
}

}  // namespace gfx
