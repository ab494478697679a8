/*
 * Registers the three text fields of an emoticon as named properties with getter and setter, and
 * moves the constructor's strings into them.
 */
#include "Libraries/QDHollo/Emoticon/Emoticon.h"

QD_REGISTER_CLASS(Emoticon, b) {
    b.property("emoticon", &Emoticon::emoticon, &Emoticon::setEmoticon);
    b.property("fileName", &Emoticon::fileName, &Emoticon::setFileName);
    b.property("comments", &Emoticon::comments, &Emoticon::setComments);
}

Emoticon::Emoticon(std::string emoticon, std::string fileName, std::string comments)
    : emoticon_(std::move(emoticon)), fileName_(std::move(fileName)), comments_(std::move(comments)) {}
