// A front end that reaches across to another: refused too.
#include "cli/cli_errors.h"
