// Strings built and taken apart: a builder's appends, concatenation,
// searches, substrings, case changes and comparisons, the kind of work a
// short text-handling program does once.
public class Strings {
    public static void main(String[] args) {
        int n = args.length > 0 ? Integer.parseInt(args[0]) : 200;
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < n; i++) {
            sb.append("item").append(i).append(i % 3 == 0 ? ';' : ',');
        }
        String text = sb.toString();
        int commas = 0, semis = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == ',') commas++;
            else if (c == ';') semis++;
        }
        String upper = text.toUpperCase();
        int found = 0;
        for (int from = upper.indexOf("ITEM1"); from >= 0; from = upper.indexOf("ITEM1", from + 1)) found++;
        String words = "";
        for (int i = 0; i < n / 10; i++) words = words + text.substring(i * 3, i * 3 + 4) + "|";
        String replaced = words.replace('|', '/');
        int compared = 0;
        for (int i = 1; i < n; i++) {
            if (("k" + i).compareTo("k" + (i - 1)) > 0) compared++;
        }
        System.out.println("length " + text.length() + " commas " + commas + " semis " + semis);
        System.out.println("found " + found + " words " + replaced.length() + " compared " + compared);
        System.out.println(replaced.substring(0, 24) + " " + text.hashCode());
    }
}
