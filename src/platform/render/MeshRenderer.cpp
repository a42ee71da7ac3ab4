/*
 * Keeps the component listed in its engine's RenderRegistry while it is enabled.
 */
#include "platform/render/MeshRenderer.h"

namespace sw {

void MeshRenderer::OnEnable() { RenderRegistry::Of(engine()).meshRenderers.Add(*this, listing_); }
void MeshRenderer::OnDisable() { listing_.Leave(); }

}  // namespace sw
