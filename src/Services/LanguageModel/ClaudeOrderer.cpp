#include "Services/LanguageModel/ClaudeOrderer.h"

#include <limits>

namespace ClaudeOrderer {

QList<ImageEntry> candidates(const Project& project, std::stop_token stop)
{
    return ClaudeImages::prepare(project.photos, project.folderRef, std::numeric_limits<int>::max(), candidatePixels,
                                 stop);
}

}  // namespace ClaudeOrderer
