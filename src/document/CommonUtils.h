#pragma once
// The common utilities in one include: texts and numbers, encodings, program folder and caption,
// folder deletion.
#include "document/FolderDeletion.h"
#include "document/NumberText.h"
#include "document/ProgramInfo.h"
#include "document/TextConversion.h"
