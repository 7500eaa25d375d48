// The frame-time overlay: a few lines of stb_easy_font text on a dark panel at the top left.
#include "engine/render/renderer.h"

#include <stb_easy_font.h>

namespace heft {

// Turns a string into triangles and blends them over the finished picture in pixel coordinates.
// The set-up fixes a vertex of six floats, position then colour, which the drawing code must match
// when it fills the vertex list. Each draw rebuilds that list from the font's scratch output and
// uploads it whole.
void Renderer::setUpOverlay() {
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayBuffer_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)0);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)(2 * sizeof(float)));
  glBindVertexArray(0);
}

void Renderer::drawOverlay(const char* text, int w, int h) {
  // stb_easy_font writes at most 270 bytes per character into the scratch.
  char* buffer = fontScratch_.data();
  const float scale = 2;
  // The size passed here bounds what the font writes, so text too long for the scratch is cut
  // short.
  int quads = stb_easy_font_print(0, 0, const_cast<char*>(text), nullptr, buffer, int(fontScratch_.size()));
  overlayVerts_.clear();
  const float tw = float(stb_easy_font_width(const_cast<char*>(text))) * scale + 16;
  // For text 50 units wide the panel spans x 4 to 120 and the ink 10 to 110.
  const float th = float(stb_easy_font_height(const_cast<char*>(text))) * scale + 12;
  auto quad = [&](float x0, float y0, float x1, float y1, const float c[4]) {
    const float v[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (auto& p : v) overlayVerts_.insert(overlayVerts_.end(), {p[0], p[1], c[0], c[1], c[2], c[3]});
  };
  const float panel[4] = {0, 0, 0, 0.55f}, ink[4] = {1, 1, 1, 1};
  // The panel goes in first: with depth testing off, later triangles blend over earlier ones.
  quad(4, 4, 4 + tw, 4 + th, panel);
  for (int q = 0; q < quads; ++q) {
    const float* v = reinterpret_cast<const float*>(buffer + q * 64);  // 4 vertices of 16 bytes
    // Floats 0 and 1 are the first corner, 8 and 9 the third, diagonally opposite.
    quad(10 + v[0] * scale, 10 + v[1] * scale, 10 + v[8] * scale, 10 + v[9] * scale, ink);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, w, h);
  glUseProgram(overlay_.id);
  glUniform2f(overlay_.screen, float(w), float(h));
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVerts_.size() * sizeof(float)), overlayVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(overlayVerts_.size() / 6));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace heft
