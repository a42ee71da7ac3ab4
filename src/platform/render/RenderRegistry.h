// What a frame is drawn from, kept per engine (Engine::System<RenderRegistry>()): the lights,
// mesh renderers, particle systems, cameras and render settings that are switched on. Each joins
// its list when it is enabled and leaves it when it is disabled or destroyed, so the renderer
// reads these lists instead of searching every component. A list keeps the components in the
// order they were made (not the order they were switched on): that order breaks ties in drawing
// and in which light is the sun, and must not change when a lamp goes off and on again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class RenderListing;

class RenderListBase {
 public:
  virtual void Remove(RenderListing& listing) = 0;

 protected:
  ~RenderListBase() = default;
};

// A member of every listed component: a number taken when the component is made (a copy is a
// new component and takes a new one), and the list it is on, which it leaves when it goes.
class RenderListing {
 public:
  RenderListing() : order_(Next()) {}
  RenderListing(const RenderListing&) : order_(Next()) {}
  RenderListing& operator=(const RenderListing&) { return *this; }
  ~RenderListing() { Leave(); }

  uint64_t order() const { return order_; }
  bool listed() const { return list_ != nullptr; }
  void Leave() {
    if (list_) list_->Remove(*this);
  }

 private:
  template <class T>
  friend class RenderList;
  static uint64_t Next();

  uint64_t order_;
  RenderListBase* list_ = nullptr;
};

template <class T>
class RenderList final : public RenderListBase {
 public:
  RenderList() = default;
  RenderList(const RenderList&) = delete;
  RenderList& operator=(const RenderList&) = delete;
  ~RenderList() {
    for (RenderListing* l : listings_) l->list_ = nullptr;
  }

  // Joining again while on the list does nothing.
  void Add(T& item, RenderListing& listing) {
    if (listing.list_) return;
    const size_t i = Position(listing.order_);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), &item);
    listings_.insert(listings_.begin() + static_cast<std::ptrdiff_t>(i), &listing);
    listing.list_ = this;
  }
  void Remove(RenderListing& listing) override {
    if (listing.list_ != this) return;
    const size_t i = Position(listing.order_);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    listings_.erase(listings_.begin() + static_cast<std::ptrdiff_t>(i));
    listing.list_ = nullptr;
  }

  // In the order they were made. A component destroyed during this frame is still here until
  // the frame ends (its OnDisable comes then): readers skip what is not isActiveAndEnabled().
  const std::vector<T*>& items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  size_t Position(uint64_t order) const {
    auto at = std::lower_bound(listings_.begin(), listings_.end(), order,
                               [](const RenderListing* l, uint64_t o) { return l->order() < o; });
    return static_cast<size_t>(at - listings_.begin());
  }

  std::vector<T*> items_;
  std::vector<RenderListing*> listings_;  // of items_, by order
};

class RenderRegistry final : public EngineSystem {
 public:
  explicit RenderRegistry(Engine&) {}
  static RenderRegistry& Of(Engine& engine) { return engine.System<RenderRegistry>(); }

  RenderList<Light> lights;
  RenderList<MeshRenderer> meshRenderers;
  RenderList<ParticleSystem> particleSystems;
  RenderList<Camera> cameras;
  RenderList<RenderSettings> renderSettings;
};

}  // namespace sw
