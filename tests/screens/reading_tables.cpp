/*
 * Hands two of the reading's constants on as plain functions.
 */
#include "reading_tables.h"

#include "reading/reading_screens.h"
#include "reading/timeline.h"

int reading_screen_count()
{
    return READING_SCREENS;
}

int timeline_page_rows()
{
    return TIMELINE_PAGE_ROWS;
}
