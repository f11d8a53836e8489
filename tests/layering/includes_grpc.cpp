// Built only by the layering tests: compiles where the gRPC layer is linked, and must fail to
// compile where only the layers below it are.
#include "grpc/unary_call.hpp"
