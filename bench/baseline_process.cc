// The smallest C++ program of the program's kind, for BM_BaselineProcess:
// it links only libstdc++, libpng and zlib, as the program itself does, and
// uses each, so that the loader maps and relocates them all.
#include <png.h>
#include <zlib.h>

#include <iostream>

int main() {
  std::cout << "libpng " << png_access_version_number() << ", zlib "
            << zlibVersion() << '\n';
  return 0;
}
