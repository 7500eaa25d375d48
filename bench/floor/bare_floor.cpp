// bare_floor: 180 lit cubes in a 1280x720 window with SDL2 and OpenGL 3.3 and nothing else, timed
// frame by frame the way the level benchmark times the game (present, wait for the GPU, read the
// clock). Prints "floor: frames N median X ms p99 Y ms; first frame Z s after start", the last
// counted as the level benchmark counts the game's: from before main to the first presented frame.
//
//   bare_floor [--frames N] [--size WxH]

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// Taken before main runs, as the level benchmark takes the game's.
const auto kProcessStart = std::chrono::steady_clock::now();

// Locations 0 and 1 advance per vertex, 2 and 3 per cube; the numbers must match the
// glVertexAttribPointer calls in main. Cubes are only moved and scaled evenly, never turned, so
// the normal passes through unchanged.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iPlace;   // xyz centre, w size
layout(location = 3) in vec3 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vColor;
void main() {
  vNormal = aNormal;
  vColor = iColor;
  gl_Position = uViewProj * vec4(iPlace.xyz + aPosition * iPlace.w, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vColor;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  vec3 albedo = vColor * vColor;
  float direct = max(dot(normalize(vNormal), -uLightDir), 0.0);
  vec3 ambient = mix(vec3(0.25, 0.22, 0.2), vec3(0.35, 0.45, 0.6), vNormal.y * 0.5 + 0.5);
  fragColor = vec4(sqrt(albedo * (ambient + vec3(1.0, 0.95, 0.9) * direct)), 1.0);
}
)";

GLuint compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  // With a null length array GL reads the source up to its terminating zero.
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "bare_floor: shader: %s\n", log);
  }
  return s;
}

// A unit cube (-0.5..0.5), 24 vertices with face normals, 36 indices.
void cube(std::vector<float>& v, std::vector<unsigned>& idx) {
  const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    const glm::vec3 nz(n[f][0], n[f][1], n[f][2]);
    // Picks an axis that is not parallel to the normal: X for the top and bottom faces, Y for the
    // four sides. With b = n x a, a x b gives n back, so the corners below run counter-clockwise
    // seen from outside. Face culling in main relies on that winding.
    const glm::vec3 a = std::fabs(nz.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 b = glm::cross(nz, a);
    // Six floats make a vertex, so this is the index of the face's first corner: at the third face
    // v holds 48 floats and base is 8.
    const unsigned base = unsigned(v.size() / 6);
    for (int k = 0; k < 4; ++k) {
      // Corners go (-,-), (+,-), (+,+), (-,+) around the face.
      const float su = (k == 0 || k == 3) ? -0.5f : 0.5f, sv = (k < 2) ? -0.5f : 0.5f;
      const glm::vec3 p = nz * 0.5f + a * su + b * sv;
      v.insert(v.end(), {p.x, p.y, p.z, nz.x, nz.y, nz.z});
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    // An option without a value falls through to the usage message. The count is held to at least
    // 10, so the figures at the end always have frames to work on.
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else {
      std::fprintf(stderr, "usage: bare_floor [--frames N] [--size WxH]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_floor: %s\n", SDL_GetError());
    return 3;
  }
  // The attributes have to be set before the window and context are created, because SDL reads
  // them then.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL);
  // A failed window leaves the context null too, so one check covers both.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_floor: %s\n", SDL_GetError());
    return 3;
  }
  // No waiting for the display's refresh, which would otherwise hide the real cost of a frame.
  SDL_GL_SetSwapInterval(0);

  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);

  std::vector<float> verts;
  std::vector<unsigned> idx;
  cube(verts, idx);
  // 180 cubes: a 15 x 12 course of blocks of a few sizes and the game's palette, seen from above
  // and behind as the play camera sees a level.
  std::vector<float> inst;
  const glm::vec3 palette[4] = {{0.49f, 0.76f, 0.42f}, {0.73f, 0.54f, 0.36f}, {0.60f, 0.64f, 0.68f}, {0.79f, 0.55f, 0.31f}};
  for (int z = 0; z < 15; ++z)
    for (int x = 0; x < 12; ++x) {
      // For k = 7 (z 0, x 7): size 2, fourth palette colour, lift (49 % 5) * 0.2 = 0.8, so the
      // centre is at (3, 1.8, 0). Half the size is added to y so that the underside sits at the
      // lift, whatever the size.
      const int k = z * 12 + x;
      const float size = 1.5f + float(k % 3) * 0.5f;
      const glm::vec3& c = palette[k % 4];
      inst.insert(inst.end(), {float(x - 6) * 3.f, size * 0.5f + float((k * 7) % 5) * 0.2f, float(z) * 3.f, size, c.r, c.g, c.b});
    }
  GLuint vao = 0, vbo[3] = {};
  glGenVertexArrays(1, &vao);
  glGenBuffers(3, vbo);
  // The vertex array records the attribute setup and the index buffer binding made below. It stays
  // bound, so the frame loop need not set them again.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Stride 24 is six floats: position at byte 0, normal at byte 12.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (void*)12);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
  // Must be bound before the next pointer calls, as each one captures the array buffer bound at
  // that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo[2]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(float)), inst.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  // Stride 28 is seven floats: centre and size in the first 16 bytes, colour from byte 16.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 28, nullptr);
  // Divisor 1 moves to the next value once per cube instead of once per vertex.
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 28, (void*)16);
  glVertexAttribDivisor(3, 1);

  const GLint viewProj = glGetUniformLocation(program, "uViewProj");
  const GLint lightDir = glGetUniformLocation(program, "uLightDir");
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  std::vector<double> times;
  // Reserved up front so that no frame pays for the vector growing.
  times.reserve(size_t(frames));
  double firstFrame = -1;
  auto last = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    SDL_Event e;
    // A quit request pushes f to the limit, so the current frame is still drawn and timed and then
    // the loop ends.
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) f = frames;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.55f, 0.75f, 0.92f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The camera follows the frame number, not the clock, so every run draws the same views
    // however fast it goes. It moves forward 0.05 a frame and jumps back to the start every 300
    // frames.
    const float t = float(f) / 60.f;
    const glm::vec3 eye(std::sin(t * 0.3f) * 6.f, 14.f, -12.f + float(f % 300) * 0.05f);
    const glm::mat4 vp = glm::perspective(glm::radians(60.f), float(w) / float(h), 0.3f, 300.f) *
                         glm::lookAt(eye, eye + glm::vec3(0, -0.6f, 1), glm::vec3(0, 1, 0));
    glUseProgram(program);
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    const glm::vec3 l = glm::normalize(glm::vec3(0.5f, -1.f, 0.4f));
    glUniform3fv(lightDir, 1, glm::value_ptr(l));
    // 180 must equal the 15 x 12 entries put into inst.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr, 180);
    SDL_GL_SwapWindow(window);
    // Waits until the GPU is done; without it the clock would mostly measure handing over
    // commands.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    if (firstFrame < 0) firstFrame = std::chrono::duration<double>(now - kProcessStart).count();
    times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  // The first frames warm the driver up; they are not part of the figure.
  if (times.size() > 30) times.erase(times.begin(), times.begin() + 30);
  std::sort(times.begin(), times.end());
  // With the default 600 frames 570 remain, giving index 285 for the median and 564 for p99. The
  // min keeps the index inside the list.
  const double median = times[times.size() / 2], p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  std::printf("floor: frames %zu median %.2f ms p99 %.2f ms; first frame %.3f s after start\n", times.size(), median, p99,
              firstFrame);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
