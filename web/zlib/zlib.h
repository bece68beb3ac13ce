// zlib's two checksums, as its interface declares them, for the page: the
// program takes nothing else from zlib, and no zlib built for WebAssembly
// comes with the system (Emscripten's own port is fetched from the
// network). The native programs link zlib itself.
#pragma once

#include <cstddef>

extern "C" {

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef std::size_t z_size_t;

#define Z_NULL 0

uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong crc32_z(uLong crc, const Bytef* buf, z_size_t len);
uLong adler32(uLong adler, const Bytef* buf, uInt len);
uLong adler32_z(uLong adler, const Bytef* buf, z_size_t len);
}
