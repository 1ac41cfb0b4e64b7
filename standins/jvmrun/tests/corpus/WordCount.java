import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

// Counts the words of its arguments (or of a built-in text), case folded,
// and prints them by count and alphabetically.
public class WordCount {
    static final String TEXT =
        "It was the best of times, it was the worst of times, it was the age of wisdom, "
        + "it was the age of foolishness, it was the epoch of belief, it was the epoch of incredulity, "
        + "it was the season of Light, it was the season of Darkness, it was the spring of hope, "
        + "it was the winter of despair.";

    public static void main(String[] args) {
        StringBuilder all = new StringBuilder();
        if (args.length == 0) all.append(TEXT);
        for (String a : args) all.append(a).append(' ');
        Map<String, Integer> counts = new HashMap<String, Integer>();
        int total = 0;
        for (String raw : all.toString().split("\\s+")) {
            String word = raw.replaceAll("[^A-Za-z']", "").toLowerCase();
            if (word.isEmpty()) continue;
            Integer old = counts.get(word);
            counts.put(word, old == null ? 1 : old + 1);
            total++;
        }
        System.out.println("words: " + total + ", distinct: " + counts.size());
        System.out.println("in table order: " + counts);
        List<Map.Entry<String, Integer>> entries = new ArrayList<Map.Entry<String, Integer>>(counts.entrySet());
        Collections.sort(entries, new Comparator<Map.Entry<String, Integer>>() {
            public int compare(Map.Entry<String, Integer> a, Map.Entry<String, Integer> b) {
                int byCount = b.getValue().compareTo(a.getValue());
                return byCount != 0 ? byCount : a.getKey().compareTo(b.getKey());
            }
        });
        for (int i = 0; i < Math.min(5, entries.size()); i++)
            System.out.printf("%-8s %3d %5.1f%%%n", entries.get(i).getKey(), entries.get(i).getValue(),
                              100.0 * entries.get(i).getValue() / total);
        TreeMap<String, Integer> sorted = new TreeMap<String, Integer>(counts);
        System.out.println("first " + sorted.firstKey() + ", last " + sorted.lastKey());
        StringBuilder line = new StringBuilder();
        for (Map.Entry<String, Integer> e : sorted.entrySet()) {
            if (e.getKey().length() > 6) line.append(e.getKey()).append('=').append(e.getValue()).append(' ');
        }
        System.out.println(line.toString().trim());
        int longest = 0;
        String longestWord = "";
        for (String w : counts.keySet()) {
            if (w.length() > longest || (w.length() == longest && w.compareTo(longestWord) < 0)) {
                longest = w.length();
                longestWord = w;
            }
        }
        System.out.println("longest: " + longestWord + " (" + longest + ")");
    }
}
