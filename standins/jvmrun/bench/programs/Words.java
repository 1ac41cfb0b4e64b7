// Text built and counted: string building, splitting, a hash map of
// counts, sorting and formatted printing.
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class Words {
    static final String[] STEMS = {"al", "be", "cor", "dun", "el", "fa", "gri", "ho", "in", "jo", "ka", "lu"};

    public static void main(String[] args) {
        int lines = args.length > 0 ? Integer.parseInt(args[0]) : 400;
        StringBuilder text = new StringBuilder();
        int state = 7;
        for (int l = 0; l < lines; l++) {
            for (int w = 0; w < 9; w++) {
                state = (state * 1103515245 + 12345) & 0x7fffffff;
                text.append(STEMS[state % STEMS.length]).append(STEMS[(state >> 8) % STEMS.length]).append(' ');
            }
            text.append('\n');
        }
        Map<String, Integer> counts = new HashMap<>();
        for (String line : text.toString().split("\n"))
            for (String word : line.trim().split(" ")) {
                Integer c = counts.get(word);
                counts.put(word, c == null ? 1 : c + 1);
            }
        List<String> words = new ArrayList<>(counts.keySet());
        Collections.sort(words);
        int total = 0;
        for (String w : words) total += counts.get(w);
        for (int i = 0; i < 5; i++) {
            String w = words.get(i);
            System.out.println(String.format("%-8s %5d %6.2f%%", w, counts.get(w), 100.0 * counts.get(w) / total));
        }
        System.out.printf("%d words, %d distinct%n", total, words.size());
    }
}
