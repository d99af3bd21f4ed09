// The register's side of console/signal_exit.h. It is linked into the
// program itself, not into the register's library: so the console's
// library, which the register's stands on, needs no link up to it.
#include "console/signal_exit.h"

#include "register/recovery_file.h"

const char *keep_unsaved_persons()
{
    return keep_table_in_recovery_file();
}
