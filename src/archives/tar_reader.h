// The TAR reader over any stream, for the plain TAR type and for the
// compressed stacks (tar_stacks.cpp).
#pragma once

#include "archives/archive_reader.h"
#include "foundation/file_source.h"

// seekable: the stream is the file itself, so skipping member data seeks.
ArchiveReadResult ReadTarStream(CArchiveReadContext& context, IStreamRead& stream, bool seekable);
