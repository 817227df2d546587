// What there is to draw in one engine: the live renderers, cameras, lights and projectors, each in
// the order it came alive. Components enter on enable and leave on disable, so the renderer never
// searches the scene. (Live particle systems are listed by the animation system that runs them.)
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class Renderer;
class Camera;
class Light;
class Projector;

class RenderWorld : public EngineSystem {
 public:
  explicit RenderWorld(Engine&) {}

  void add(Renderer& r);
  void remove(Renderer& r);
  void add(Camera& c) { enter(cameras_, &c); }
  void remove(Camera& c) { leave(cameras_, &c); }
  void add(Light& l) { enter(lights_, &l); }
  void remove(Light& l) { leave(lights_, &l); }
  void add(Projector& p) { enter(projectors_, &p); }
  void remove(Projector& p) { leave(projectors_, &p); }

  const std::vector<Renderer*>& renderers() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Projector*>& projectors() const { return projectors_; }

 private:
  template <class T>
  static void enter(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void leave(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }

  // A scene load turns thousands of renderers off and on: each knows its place in the list, and
  // one that leaves leaves a hole, closed up when the list is next read.
  mutable std::vector<Renderer*> renderers_;
  mutable size_t holes_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Projector*> projectors_;
};

}  // namespace engine
