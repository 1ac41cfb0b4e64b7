package com.vantrel.tarsinad.merrow.dom;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

// The exporter: SkyloomInvoker XMLFILE. Writes one HTML page of the screen
// (every record the XML file marks as chosen, its fields and constants at
// their rows and columns) into
// the export directory, then the export log; nothing is logged on failure.
public final class SkyloomInvoker {
    private SkyloomInvoker() {}

    public static void main(String[] args) {
        if (args.length != 1) {
            System.err.println("usage: SkyloomInvoker XMLFILE");
            System.exit(2);
        }
        try {
            File jar = new File(SkyloomInvoker.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            System.load(new File(jar.getParentFile(), "libformjavajni.so").getAbsolutePath());
            if (!FormJava.open(args[0])) {
                System.err.println("SkyloomInvoker: " + FormJava.lastError());
                System.exit(1);
            }
            FormJava.debugMessage("SkyloomInvoker: exporting " + args[0]);
            Path page;
            try {
                page = export(args[0]);
                FormJava.frameMessage("exported " + page);
            } finally {
                FormJava.setSelected(new long[0]);
                FormJava.close();
            }
            String ini = System.getenv("MERROWINIDIR");
            Path log = Path.of(ini == null ? "." : ini, "tmp", "DDSExport.log");
            Files.createDirectories(log.getParent());
            writeWhole(log, "exported " + args[0] + " to " + page + "\n");
        } catch (Exception e) {
            System.err.println("SkyloomInvoker: " + e);
            System.exit(1);
        }
    }

    static String escape(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            switch (c) {
                case '&': out.append("&amp;"); break;
                case '<': out.append("&lt;"); break;
                case '>': out.append("&gt;"); break;
                case '"': out.append("&quot;"); break;
                case '\'': out.append("&#39;"); break;
                default: out.append(c);
            }
        }
        return out.toString();
    }

    // The records that the XML file marks as chosen, when it leaves some out.
    static void chooseMarkedRecords(String xmlPath, long file, long records) throws IOException {
        String xml = Files.readString(Path.of(xmlPath), StandardCharsets.UTF_8);
        if (!xml.contains(" selected=\"0\"")) return;
        java.util.List<Long> chosen = new java.util.ArrayList<>();
        for (long r = 0; r < records; ++r) {
            long record = FormJava.record(file, r);
            long node = FormJava.recordNode(record);
            String tag = "<record name=\"" + FormJava.name(node).replace("&", "&amp;") + "\"";
            FormJava.delete(node);
            int at = xml.indexOf(tag);
            int end = at < 0 ? -1 : xml.indexOf('>', at);
            if (end >= 0 && xml.substring(at, end).contains(" selected=\"1\"")) chosen.add(record);
        }
        FormJava.setSelected(chosen.stream().mapToLong(Long::longValue).toArray());
    }

    static boolean isChosen(long[] chosen, long record) {
        if (chosen.length == 0) return true;
        for (long c : chosen) if (c == record) return true;
        return false;
    }

    static Path export(String xmlPath) throws IOException {
        long file = FormJava.fileNode();
        chooseMarkedRecords(xmlPath, file, FormJava.numberOfRecords(file));
        long[] chosen = FormJava.selected();
        String fileName = new File(FormJava.name(file).replace('\\', '/')).getName();
        int dot = fileName.lastIndexOf('.');
        String base = dot > 0 ? fileName.substring(0, dot) : fileName;
        StringBuilder html = new StringBuilder();
        // The application's name, when the settings give one, titles the page.
        String application = FormJava.setting("applName");
        // The designer's port setting, for a page that talks back to it.
        html.append("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n")
            .append("<meta name=\"port\" content=\"").append(FormJava.xPortNumber()).append("\">\n<title>")
            .append(escape(application.isEmpty() ? base : application)).append("</title>\n<style>\n")
            .append(".screen{position:relative;font-family:monospace;width:80ch;height:24em;")
            .append("background:#000;color:#0f0;line-height:1em}\n")
            .append(".screen span{position:absolute;white-space:pre}\n")
            .append(".field{text-decoration:underline}\n</style>\n</head>\n<body data-style=\"")
            .append(escape(FormJava.setting("styleName"))).append("\">\n");
        if (FormJava.flag("ddsComments") != 0) html.append("<!-- ").append(escape(fileName)).append(" -->\n");
        long records = FormJava.numberOfRecords(file);
        for (long r = 0; r < records; ++r) {
            if (!isChosen(chosen, FormJava.record(file, r))) continue;
            long record = FormJava.recordNode(FormJava.record(file, r));
            String recordName = FormJava.name(record);
            html.append("<h2>").append(escape(recordName)).append("</h2>\n")
                .append("<div class=\"screen\" id=\"").append(escape(recordName)).append("\">\n");
            long fields = FormJava.numberOfFields(record);
            for (long f = 0; f < fields; ++f) {
                long field = FormJava.fieldNode(FormJava.field(record, f));
                int row = FormJava.row(field), column = FormJava.column(field);
                String style = "top:" + (row - 1) + "em;left:" + (column - 1) + "ch";
                String cond = FormJava.indicators(field);
                String condAttr = cond.isEmpty() ? "" : " data-indicators=\"" + escape(cond) + "\"";
                if (FormJava.isConstant(field)) {
                    html.append("<span class=\"constant\" style=\"").append(style).append("\"").append(condAttr)
                        .append(">").append(escape(FormJava.constantText(field))).append("</span>\n");
                } else {
                    String name = FormJava.name(field);
                    int length = Math.max(1, FormJava.length(field));
                    html.append("<span class=\"field\" id=\"").append(escape(recordName + "." + name))
                        .append("\" data-usage=\"").append(escape(FormJava.usage(field))).append("\" style=\"")
                        .append(style).append("\"").append(condAttr).append(" title=\"").append(escape(name))
                        .append("\">").append("_".repeat(Math.min(length, 80))).append("</span>\n");
                }
                FormJava.delete(field);
            }
            html.append("</div>\n");
            FormJava.delete(record);
        }
        html.append("</body>\n</html>\n");
        FormJava.delete(file);
        Path dir = Path.of(FormJava.setting("rootExportDirectory").replace('\\', '/'));
        Files.createDirectories(dir);
        Path page = dir.resolve(base + ".html");
        writeWhole(page, html.toString());
        return page;
    }

    // Written whole: a temporary file beside it, then moved over it.
    static void writeWhole(Path target, String text) throws IOException {
        Path temporary = Files.createTempFile(target.toAbsolutePath().getParent(), ".export", ".tmp");
        try {
            Files.writeString(temporary, text, StandardCharsets.UTF_8);
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(temporary);
        }
    }
}
