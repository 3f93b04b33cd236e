/*
 * Sets up and steps a Model inside the fixture's temporary directory, reporting thrown errors as
 * text.
 */
#include "support/ModelFixture.h"

#include "support/ErrorOf.h"

std::string ModelFixture::Initialize() {
    files.Write(dir);
    WorkingDirectory here(dir.Path());
    model = std::make_unique<Model>(program_);
    return ErrorOf([&] { model->Initialize(); });
}

// Initialize must come first, since model stays null until then.
std::string ModelFixture::Run(void (*step)(Model&)) {
    WorkingDirectory here(dir.Path());
    return ErrorOf([&] { step(*model); });
}
