// The request service and the name service: connections that carry one question and its answer.
#pragma once

#include "opening.h"

namespace rurov {

void AddName(const Name& name);

// Asks the listed peers.
std::vector<PxrAddress> FindOwners(const Name& name, size_t most, Deadline deadline);

// The answering side, once the opening has been read.
void AnswerNameQuery(SecureStream& stream, const Opening& opening);
void AnswerRequest(SecureStream& stream, const Opening& opening);

}  // namespace rurov
