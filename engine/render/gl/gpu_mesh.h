#pragma once
// The GPU copy of a Mesh: vertex array, vertex and index buffers. Freed with the mesh while the
// renderer that made it is alive; after the renderer (and its GL context) is gone there is
// nothing left to free.

#include <cstdint>
#include <memory>

#include "engine/render/gl/gl.h"

namespace heft {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
  std::weak_ptr<void> device;  // expires when the renderer's context is destroyed

  ~GpuMesh() {
    if (device.expired()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

}  // namespace heft
