#include "support/TestFixtures.h"

namespace TestFixtures {

QString path(const QString& relative)
{
    return QStringLiteral(QUINTARA_TEST_FIXTURES_DIR) + relative;
}

}  // namespace TestFixtures
