// A simulator file that reaches up into the report: the floor check must
// refuse it.
#include "report/run_report.h"
