/*
 * Joins form replies into one key string in field order, whatever order they were given in.
 */
#include "support/form_keys.h"

std::string form_keys(const std::vector<form_reply> &replies, int last)
{
    constexpr char ENTER = '\r';
    std::string keys;
    for (int field = 0; field < last; ++field) {
        for (const form_reply &reply : replies)
            if (reply.field == field)
                keys += reply.text;
        keys += ENTER;
    }
    return keys;
}
