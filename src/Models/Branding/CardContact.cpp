/*
 * Hashes a contact line by its kind and text, the same two members that equality compares.
 */
#include "Models/Branding/CardContact.h"

#include "Models/Common/RecordHash.h"

size_t qHash(const CardContact& c, size_t seed)
{
    return RecordHash::combine(seed, c.kind, c.text);
}
