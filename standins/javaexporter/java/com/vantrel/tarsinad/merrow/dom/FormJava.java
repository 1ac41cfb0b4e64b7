package com.vantrel.tarsinad.merrow.dom;

// The native side of the export: the design of the export's XML file,
// read through the Java-facing wrappers of formjava. Handles are wrapper
// objects (delete them); records are record pointers.
final class FormJava {
    private FormJava() {}

    // Loads the design the XML file names; false when it cannot be read.
    static native boolean open(String xmlPath);
    // Ends the design that open loaded.
    static native void close();
    static native String lastError();
    static native long fileNode();
    static native long numberOfRecords(long file);
    static native long record(long file, long n);
    static native long recordNode(long record);
    static native long numberOfFields(long recordNode);
    static native long field(long recordNode, long n);
    static native long fieldNode(long field);
    static native void delete(long wrapper);
    static native String name(long wrapper);
    static native boolean isConstant(long fieldNode);
    static native String constantText(long fieldNode);
    static native int row(long fieldNode);
    static native int column(long fieldNode);
    static native int length(long fieldNode);
    static native String usage(long fieldNode);
    static native String indicators(long fieldNode);
    // The designer's export settings by name ("rootExportDirectory",
    // "applName", "styleName", ...): a text, empty for an unknown name.
    static native String setting(String name);
    // A switch of the export settings ("logFile", "ddsComments", ...): 0 or 1.
    static native int flag(String name);
    // The designer's services: a text in the frame's message area, a line
    // of the trace, the port number setting.
    static native void frameMessage(String text);
    static native void debugMessage(String text);
    static native int xPortNumber();
    // The records chosen for the export (record pointers); none chosen
    // means every record.
    static native void setSelected(long[] records);
    static native long[] selected();
}
