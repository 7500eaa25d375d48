#pragma once
// GL entry points (libepoxy) for the renderer's own sources; never included by public headers.

#include <epoxy/gl.h>
