// Module units1: the units that the extra-statement check opens for the
// parsers and the expression printer.  It lives with the statement reader's
// state (statement_parser/zpsdec.h).
#pragma once

#include "statement_parser/zpsdec.h"
