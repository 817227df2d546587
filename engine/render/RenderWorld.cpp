/*
 * Keeps the renderer list through the index stored in each renderer, so joining and leaving need
 * no search.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/Renderer.h"

namespace engine {

void RenderWorld::add(Renderer& r) {
  if (r.listed_ != Renderer::unlisted) return;
  r.listed_ = renderers_.size();
  renderers_.push_back(&r);
}

void RenderWorld::remove(Renderer& r) {
  if (r.listed_ == Renderer::unlisted) return;
  renderers_[r.listed_] = nullptr;
  r.listed_ = Renderer::unlisted;
  ++holes_;
}

const std::vector<Renderer*>& RenderWorld::renderers() const {
  if (holes_ > 0) {
    std::erase(renderers_, nullptr);
    // Closing holes shifts entries: in {A, null, C}, C moves from 2 to 1, and with its old index
    // remove() would miss its slot.
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->listed_ = i;
    holes_ = 0;
  }
  return renderers_;
}

}  // namespace engine
