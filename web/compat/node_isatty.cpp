// Under node, emscripten's C library takes the standard streams for
// terminals even when they are pipes or files. The program decides from
// isatty whether its input and output are redirected, so the node build asks
// node about the real descriptor.
#include <emscripten.h>

EM_JS(int, prismola_node_isatty, (int fd), { return require('tty').isatty(fd) ? 1 : 0; });

extern "C" int isatty(int fd) { return prismola_node_isatty(fd); }
