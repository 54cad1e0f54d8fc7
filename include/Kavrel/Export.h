#ifndef KAVREL_EXPORT_H
#define KAVREL_EXPORT_H

// The one export macro: the library is built with hidden default visibility,
// and every public class or function carries KAVREL_API.
#if defined(_WIN32)
#  if defined(KAVREL_BUILDING_LIBRARY)
#    define KAVREL_API __declspec(dllexport)
#  else
#    define KAVREL_API __declspec(dllimport)
#  endif
#else
#  define KAVREL_API __attribute__((visibility("default")))
#endif

#endif
