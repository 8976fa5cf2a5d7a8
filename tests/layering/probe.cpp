// Compiled by the layering check, once per rule, with VELK_PROBE_HEADER naming
// the header a library includes.
#include VELK_PROBE_HEADER
