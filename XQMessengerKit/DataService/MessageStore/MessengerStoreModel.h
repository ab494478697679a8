// The schema of the messaging store: chats and messages of both sites, their
// contacts and contact groups, plugins and their notices, and the user's own
// row. Built in code once per process and shared (a finalised model is
// immutable); the version grows with every change of the schema so that older
// stores are migrated when they are opened.
//
// Numbers default to 0 and booleans to NO (a new QVMessage is "sending", status
// 0). Deleting a session deletes its messages, a message its location and a
// plugin its notices; every other relationship is nullified.
#pragma once

#include <memory>

#include "Platform/ObjectStore/NSManagedObjectModel.h"

class MessengerStoreModel {
public:
    static constexpr int kSchemaVersion = 1;

    // The finalised model, made on first use.
    static std::shared_ptr<NSManagedObjectModel> sharedModel();
    // A new model of the schema (finalised).
    static std::shared_ptr<NSManagedObjectModel> makeModel();
};
