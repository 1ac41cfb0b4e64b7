// The message descriptor table: every message number's id and the maximum
// lengths of its replacement values.
#include <array>
#include <unordered_map>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "rpg/rpgcheck/message/messages.h"

namespace rpgcheck {
namespace {

// The ids in table order. "0004FS" stands for RNF0004 then RNS0004, "0009-0014T"
// for RNT0009 to RNT0014; a record's number is its place in the expanded list.
constexpr const char* kIdRuns =
    "0000F 0001-0003T 0004FS 0005T 0006F 0009-0014T 0016-0035T 0037-0068T 0079-0080T 0092-0093T 0095FS "
    "0096-0097T 0098F 0099FS 0120-0121T 0200-0203FS 0256-0259F 0260-0261FS 0262-0267F 0269-0275F 0276FS "
    "0278F 0280F 0281FS 0283FS 0284-0286F 0289F 0294-0297F 0299FS 0300-0304F 0305-0307FS 0308F "
    "0309-0310FS 0311-0313F 0314FS 0315-0317F 0321FS 0322-0323F 0324-0329FS 0331FS 0332F 0333-0334FS "
    "0335F 0336-0337FS 0338F 0341-0347FS 0348F 0349FS 0350F 0351FS 0352-0353F 0354-0355FS 0357-0358FS "
    "0359F 0361-0368FS 0371FS 0372-0373F 0375-0376FS 0377-0380F 0381-0384FS 0386FS 0391-0396FS 0400-0401F "
    "0501-0505FS 0506F 0508-0510FS 0512-0520FS 0521-0524F 0525-0526FS 0527F 0528FS 0529F 0530FS 0531F "
    "0532-0542FS 0543F 0551-0559FS 0560-0563F 0564FS 0565-0566F 0567-0592FS 0593-0594F 0595-0599FS "
    "0601-0602F 0603FS 0604F 0605-0606FS 0607F 0608FS 0609F 0610-0611FS 0612-0623F 0624FS 0633F "
    "0636-0637F 0638FS 0640-0652F 0701-0706F 0950-0956F 1002F 1004-1005F 1008-1009F 1011F 1012FS "
    "1013-1017F 1257F 1300-1309F 1310FS 1311-1342F 1501-1516F 1517FS 1901-1903T 2000T 2002-2004F "
    "2005-2009FT 2010T 2013-2017F 2019-2021F 2023-2029F 2031F 2034F 2036-2049F 2050T 2051-2052FT 2053FST "
    "2054-2058FT 2059-2061FST 2062-2065FT 2066FST 2067T 2068-2070FT 2071-2072FST 2073-2074T 2076F "
    "2079-2082F 2086F 2089F 2092FS 2093-2096F 2099F 2100T 2101-2102FT 2103T 2104FT 2105-2106T 2107FT "
    "2108T 2109FST 2110FT 2111-2114T 2115-2117FT 2118-2119T 2120-2121FST 2122FT 2123-2126T 2127FT "
    "2128-2135T 2146F 2157F 2167F 2200-2217T 2260-2261F 2263-2266F 2268F 2270-2271F 2272FS 2283-2285F "
    "2287-2290F 2292-2293F 2295F 2298-2299FS 2300FT 2301-2302F 2303FS 2304F 2312F 2314-2315F 2317F 2318FS "
    "2319-2320F 2321-2322FS 2323F 2332-2337F 2340F 2341FS 2342-2349F 2351F 2352FS 2353-2356F 2400T "
    "2401-2406FT 2407F 2412-2416F 2417FS 2418-2419F 2421-2424F 2425FS 2426F 2428F 2500-2514T 2559F 2560FS "
    "2561-2565F 2566-2567FS 2568-2571F 2600-2605T 2620-2630T 2640-2650T 2700-2706T 2710-2714T 3005-3010T "
    "3301-3305F 3308F 3310-3312F 3313FS 3314-3340F 3341-3342FS 3343-3349F 3350FS 3351-3355F 3356FS 3357F "
    "3358FS 3359F 3360FS 3361F 3362-3363FS 3364-3366F 3367FS 3368-3370F 3371FS 3372-3378F 3401-3403FT "
    "3404-3405T 3414F 3422FS 3429-3433FS 3434-3437F 3438-3442FS 3443-3444F 3445FS 3446-3450F 3451-3452FS "
    "3453-3456F 3457FS 3458-3461F 3462-3464FS 3465-3468F 3469FS 3470F 3471FS 3472-3473F 3479F 3481F "
    "3482-3485FS 3486-3487F 3488-3492FS 3493-3499F 3501-3504F 3505FS 3508-3512F 3514FS 3515-3519F 3520FS "
    "3522-3523FS 3525-3526F 3527FS 3528-3529F 3530FS 3531-3538F 3539-3540FS 3601-3602F 3701-3704F 3705FS "
    "3706-3708F 3709FS 3710-3727F 3728-3730FS 3731-3735F 3736FS 3737-3745F 3746FS 3747-3760F 3761FS "
    "3762-3763F 3764FS 3765-3783F 3784FS 3785-3799F 3801-3802F 3803-3804FS 3806-3807F 3808FS 3809-3810F "
    "3811FS 3812F 3813-3816FS 3817F 3818FS 3819F 3820FS 3821F 3822FS 3823F 3824FS 3825-3829F 3830-3833FS "
    "3901-3902F 3904F 3905-3906FS 3907-3908F 3946-3949F 3951-3952F 3953FS 3955F 3963-3967F 4001F "
    "4005-4020F 4023-4024F 4026-4027F 4029-4030F 4033-4040F 4042F 4045-4047F 4049-4051F 4052FS 4053F "
    "4054-4055FS 4056-4068F 4071F 4073-4074F 4077-4078F 4080F 4091-4094F 4096-4098F 4101F 4103F "
    "4106-4107F 4111-4112F 4116-4119F 4124F 4127F 4132F 4135-4136F 4138F 4194-4200F 4201FT 4202-4203FST "
    "4204-4206FT 4207-4216F 4264F 4268-4271F 4274-4275T 4278F 4282F 4287F 4288-4289T 4290-4292F "
    "4294-4299F 4301F 4305F 4307FS 4308-4311F 5001-5010F 5012F 5013FS 5014-5016F 5018-5025F 5027F "
    "5029-5039F 5042-5044F 5046-5075F 5077-5080F 5083F 5088-5089F 5091-5092F 5094-5096F 5101F 5107F "
    "5110FS 5114F 5116-5117F 5119-5121F 5123-5124F 5128F 5136-5139F 5141-5142F 5152F 5154-5155F "
    "5157-5159F 5161-5165F 5170-5171F 5173-5176F 5177-5178FS 5179F 5181F 5183-5187F 5189-5191F 5197-5202F "
    "5204-5205F 5207-5210F 5212F 5215-5218F 5220F 5224F 5226F 5228-5235F 5244F 5247-5252F 5254-5258F "
    "5260-5265F 5269-5270F 5272-5278F 5279FS 5280-5289F 5290-5294FS 5295F 5296FS 5297F 5302F 5304-5306F "
    "5308-5309F 5310FS 5311F 5313F 5315F 5317-5321F 5324-5326F 5330-5334F 5337-5338F 5340-5342F 5343FS "
    "5344F 5346-5348F 5358-5359F 5363-5366F 5370-5380F 5383-5385F 5392-5394F 5398-5399F 5401-5403F "
    "5406-5407F 5408FS 5409-5410F 5411FS 5412-5413F 5415F 5416FS 5417-5421F 5423-5425F 5426FS 5428-5429F "
    "5430-5431FS 5501-5508F 6001-6030F 6032-6037F 6039-6040F 6043F 6044FS 6045-6048F 6049FS 6051-6053F "
    "6054FS 6056-6069F 6072-6073F 6075F 6100-6101F 6104F 6106-6109F 6112-6113F 6115F 6118-6121F 6123F "
    "6125F 6257F 6258FS 6259F 6261-6262F 6264-6265F 6267-6268F 6270-6271F 6273-6274F 6276-6277F 6278T "
    "6279F 6281-6282T 6283-6288F 6290-6299F 7001-7007FS 7011-7022FS 7023F 7025FS 7026F 7027-7031FS "
    "7035-7037FS 7042-7046FS 7047-7049F 7050-7052FS 7053F 7054-7056FS 7057F 7058-7062FS 7064FS 7066FS "
    "7067-7068F 7069-7070FS 7071F 7072-7076FS 7077-7081F 7082-7084FS 7085F 7086-7087FS 7088F 7089FS "
    "7090-7091F 7092-7093FS 7094F 7098FS 7099F 7100-7101FS 7108-7109FS 7112FS 7114-7115FS 7140-7143FS "
    "7150-7156FS 7160F 7161FS 7162F 7163FS 7166FS 7167F 7168FS 7226FS 7259-7269FS 7271-7272FS 7301FS "
    "7303-7313FS 7401-7404FS 7406-7413FS 7414-7421F 7423F 7430FS 7433-7435FS 7451-7457FS 7501FS "
    "7502-7504F 7505-7515FS 7516-7517F 7518-7532FS 7533F 7534-7536FS 7537-7538F 7539FS 7540F 7541-7544FS "
    "7545F 7546-7548FS 7549F 7550-7552FS 7553-7554F 7555-7556FS 7558-7562FS 7563-7564F 7565FS 7566-7569F "
    "7570FS 7571-7574F 7575FS 7576F 7577FS 7579-7583FS 7584-7585F 7586-7589FS 7601-7607FS 7608F "
    "7609-7610FS 7611F 7612-7613FS 7614-7616F 7617-7618FS 7619F 7620FS 8001-8005FS 8011-8019T 8022-8024T "
    "8039-8045F 8047-8064F 8066-8068F 8070-8071F 8072FS 8073F 8257-8259F 8261-8270F 8271-8272FS "
    "8273-8280F 9106T 9117T 9119-9121T 9125-9126T ";

// A row of value lengths: id is matched as seven bytes, count says how many of the lengths are in
// use.
struct value_lengths {
  const char* id;
  std::uint8_t count;
  // A row that lists fewer than eight lengths leaves the rest zero, and apply copies those zeros
  // too.
  std::uint8_t lengths[8];
};

// Records whose values are fixed by the callers that use them.
constexpr value_lengths kKnownValues[] = {
    {"RNT0001", 3, {10, 16, 6}},
    {"RNS0099", 1, {10}},
    {"RNS0200", 1, {132}},
    {"RNS0201", 1, {132}},
    {"RNS0202", 1, {132}},
    {"RNS0203", 1, {132}},
    {"RNS7030", 1, {50}},
    {"RNS7031", 1, {50}},
    {"RNT9126", 1, {4}},
    // The counts of the final summary.
    {"RNT2701", 1, {6}},
    {"RNT2702", 1, {6}},
    {"RNT2703", 1, {6}},
    {"RNT2704", 1, {6}},
    {"RNT2705", 0, {}},
    {"RNT2706", 1, {7}},
    {"RNT2711", 1, {6}},
    {"RNT2712", 1, {6}},
    {"RNT2713", 1, {6}},
    {"RNT2714", 1, {6}},
};

// Other RNS records take up to five names or values of up to 30 characters,
// RNT records up to four (counts and names in listing lines).
constexpr value_lengths kDefaultRns = {"", 5, {30, 30, 30, 30, 30}};
// The id is empty because the defaults are handed to apply directly and take no part in the search
// by id.
constexpr value_lengths kDefaultRnt = {"", 4, {30, 30, 30, 30}};

// Replaces both the count and the whole length array, so a later call leaves nothing of an earlier
// one. The copy is sized by the destination: max_length must be no larger than the eight bytes of
// lengths and hold its elements in the same form.
void apply(msg_descriptor& d, const value_lengths& v) {
  d.value_count = v.count;
  std::memcpy(d.max_length, v.lengths, sizeof d.max_length);
}

// Walks the runs once, writing records in the order they are read, then lays the known values over
// the defaults. The place in the array is the message number, so inserting or moving a run
// renumbers all records after it. The list opens with RNF0000, RNT0001, RNT0002, RNT0003, RNF0004,
// RNS0004, which become 0 to 5.
std::array<msg_descriptor, kMessageTableSize> expand_table() {
  std::array<msg_descriptor, kMessageTableSize> table{};
  std::size_t n = 0;
  const char* p = kIdRuns;
  while (*p != 0) {
    while (*p == ' ') ++p;
    // The list ends in a blank, so the end can turn up here although the outer test has just
    // passed.
    if (*p == 0) break;
    char* end = nullptr;
    // The explicit base 10 keeps leading zeros from being read as octal. Parsing stops at the dash
    // or at the first kind letter, and end says where.
    const long first = std::strtol(p, &end, 10);
    // A run without a dash covers one number.
    long last = first;
    p = end;
    if (*p == '-') {
      last = std::strtol(p + 1, &end, 10);
      p = end;
    }
    // From here to the next blank stand the kind letters, each of which gives a record of its own.
    const char* kinds = p;
    while (*p != 0 && *p != ' ') ++p;
    // Numbers run outside and kinds inside, so records of one number stay together: 2005-2009FT
    // gives RNF2005, RNT2005, RNF2006 and so on. values_text_number needs an S record directly
    // behind the F record of the same digits.
    for (long number = first; number <= last; ++number) {
      for (const char* k = kinds; k != p; ++k) {
        // Tested before the write, so a list that is too long stops the program instead of running
        // past the array.
        if (n >= table.size()) std::abort();  // the list and the size disagree
        msg_descriptor& d = table[n++];
        if (number < 0 || number > 9999) std::abort();  // ids have four digits
        // The decimal digit at a place: for 2053 and place 10, 2053 / 10 is 205 and 205 % 10 gives
        // 5.
        const auto digit = [&](long place) { return static_cast<char>('0' + number / place % 10); };
        // Seven characters without a terminator, so ids are compared and copied by length and not
        // as C strings.
        const char id[7] = {'R', 'N', *k, digit(1000), digit(100), digit(10), digit(1)};
        std::memcpy(d.id, id, 7);
        // An F record takes neither default and stays as the array's initialisation left it.
        if (*k == 'S') apply(d, kDefaultRns);
        if (*k == 'T') apply(d, kDefaultRnt);
      }
    }
  }
  // A list that is too short is refused as well; otherwise the tail would hold records without an
  // id.
  if (n != table.size()) std::abort();
  // Runs after the defaults so that it can override them: RNT2701 goes from four values of 30 to
  // one of 6, RNT2705 to none. A row applies to each record with its id, and one whose id is not
  // in the table has no effect.
  for (const auto& known : kKnownValues) {
    for (auto& d : table) {
      if (std::memcmp(d.id, known.id, 7) == 0) apply(d, known);
    }
  }
  return table;
}

// Built on the first call and kept until the process ends, so references and id pointers into it
// stay valid. The language makes this first build happen once even when threads meet here.
const std::array<msg_descriptor, kMessageTableSize>& table() {
  static const auto t = expand_table();
  return t;
}

}  // namespace

// A number past the table gets record 0, RNF0000, so the caller has a valid reference in that case
// too.
const msg_descriptor& message_descriptor(std::uint32_t number) {
  return table()[number < kMessageTableSize ? number : 0];
}

// Gives the number of the S record that follows a record with the same digits, else the number
// itself. For 4, RNF0004, the next record is RNS0004 and the result is 5; for 5 the next is
// RNT0005 and the result stays 5.
std::uint32_t values_text_number(std::uint32_t number) {
  // The last record has no successor to look at.
  if (number + 1 >= kMessageTableSize) return number;
  const char* own = table()[number].id;
  const char* next = table()[number + 1].id;
  // Character 2 of an id is the kind letter, characters 3 to 6 are the digits.
  return next[2] == 'S' && std::memcmp(own + 3, next + 3, 4) == 0 ? number + 1 : number;
}

// Unlike message_descriptor, a number past the table gives an empty string and not the id of
// record 0.
std::string message_id(std::uint32_t number) {
  if (number >= kMessageTableSize) return {};
  return std::string(table()[number].id, 7);
}

namespace {

// Seven characters of an id as one number.
std::uint64_t id_key(const char* id) {
  // Seven bytes take 56 bits, so different ids give different keys. The cast to unsigned char
  // matters: a negative char would be sign extended and overwrite the bytes already shifted in.
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 7; ++i) key = key << 8 | static_cast<unsigned char>(id[i]);
  return key;
}

// The table's numbers by id, the first of an id that stands twice.
const std::unordered_map<std::uint64_t, std::uint32_t>& numbers_by_id() {
  // The first call also builds the descriptor table if nothing has asked for it yet.
  static const auto numbers = [] {
    std::unordered_map<std::uint64_t, std::uint32_t> m;
    m.reserve(kMessageTableSize);
    // emplace leaves an existing key alone, and counting upwards makes the lowest number win.
    for (std::uint32_t n = 0; n < kMessageTableSize; ++n) m.emplace(id_key(table()[n].id), n);
    return m;
  }();
  return numbers;
}

}  // namespace

// The reverse of message_id, without regard to case: "rnf0004" gives 4. The result is signed so
// that -1 can stand for an id that is not found.
long find_message_number(std::string_view id) {
  // id_key reads exactly seven characters, so other lengths are turned away first.
  if (id.size() != 7) return -1;
  char upper_id[7];
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (std::size_t i = 0; i < 7; ++i) upper_id[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[i])));
  const auto& numbers = numbers_by_id();
  const auto it = numbers.find(id_key(upper_id));
  return it == numbers.end() ? -1 : static_cast<long>(it->second);
}

}  // namespace rpgcheck
