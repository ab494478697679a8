/*
 * Holds the QD_IMPLEMENT_CLASS counterpart to LoggingScreen's QD_CLASS declaration in the shared
 * header.
 */
#include "ContainerTestSupport.h"

namespace container_test {
QD_IMPLEMENT_CLASS(LoggingScreen)
}  // namespace container_test
