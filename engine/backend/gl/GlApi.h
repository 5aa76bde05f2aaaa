// The OpenGL entry points of the renderer: libepoxy on the desktop, the WebGL 2 (GLES 3.0)
// header in the browser. The renderer calls only what both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
