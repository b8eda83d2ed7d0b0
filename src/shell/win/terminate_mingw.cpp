// What an exception nobody catches does to the trainer: it ends at once. The
// GNU library's own handler would first print the exception's type to the
// standard error, which a windowed program does not have, and to name the
// type it brings its whole demangler, about a tenth of the program, in.
#include <cxxabi.h>

#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
