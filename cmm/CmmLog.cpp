/*
 * Defines the category object behind lcCmm; filter rules match it as lib.cmm.
 */
#include "cmm/CmmLog.h"

Q_LOGGING_CATEGORY(lcCmm, "lib.cmm")
