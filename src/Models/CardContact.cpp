/*
 * Hashes a card contact over its kind and its text.
 */
#include "Models/CardContact.h"

#include "Models/RecordHash.h"

size_t qHash(const CardContact& c, size_t seed)
{
    return RecordHash::combine(seed, c.kind, c.text);
}
